#pragma once
// The table window with its design: the table picture box Pic1 and every control on it, the picture
// stores behind it and the frame's controls. Places, sizes and visibility are the design's; the
// start-up layout (table_layout.h) then fits them to the scale and creates the array elements.

#include <memory>

#include "anigif/ani_gif_control.h"
#include "forms/control_array.h"
#include "forms/controls.h"
#include "forms/deferred_control.h"
#include "forms/window.h"
#include "platform/clock.h"

class MainForm : public forms::Window {
 public:
  explicit MainForm(platform::Clock& clock);
  ~MainForm() override;

  // The table.
  forms::PictureBox* Pic1;  // the table picture, the parent of nearly every control below
  forms::PictureBox* Pic2;  // the 800 x 600 table picture for the small scale

  // Wild-tile panels and the turn countdown.
  forms::Image* WeXal;  // the wild-tile panel of a hand without the pizi rule
  forms::Image* WeXalPiZi;  // the wider wild-tile panel of a hand with the pizi rule
  forms::Image* VQX_Image;  // the wild tile, on the panel
  forms::Image* PZ_Image;  // the pizi tile, beside the wild tile
  forms::Image* Time_Img;  // the countdown clock beside the seat whose turn it is
  forms::Label* Number;  // the seconds left, on the clock
  forms::Image* ZhiNan;  // the compass

  // Seats.
  forms::ControlArray<forms::Image> Tou;  // portraits by side
  forms::Label* Proponeself;  // the click area over the local portrait
  forms::ControlArray<forms::Image> OK;  // ready marks by side
  forms::Image* Bank;  // the item-bank button
  forms::ControlArray<forms::Label> Nid, Cash, Level;  // by side: nickname, coins, level title
  forms::Label* Location;  // the location line: the room's text
  forms::Image* imgLocation;  // the backdrop of the location line
  forms::Image* imgword1;  // the two quick-phrase buttons
  forms::Image* imgword2;
  forms::Image* Host;  // dealer mark
  forms::Label* Zhuang;  // the dealer's wind

  // Buttons.
  forms::ControlArray<forms::Image> AnNiu;  // the nine control buttons
  forms::ControlArray<forms::Image> Operation;  // claim buttons

  // Tiles and dice.
  forms::ControlArray<forms::Image> MJ_Image;  // the 136 tile images
  forms::ControlArray<forms::Image> Sai_Image;  // the two dice
  forms::ControlArray<forms::Image> SZ_Image;  // die faces and rolling frames (on the window)
  forms::ControlArray<forms::Image> Speak;  // claim speech bubbles
  forms::Image* Words;  // the claim word shown with a bubble
  forms::ControlArray<forms::Image> Chi;  // the chi choices: two tiles a run, up to three runs
  forms::ControlArray<forms::Image> Gang;  // the kong choices: the tile of each kong the hand may declare

  // Message area.
  forms::ControlArray<forms::ListBox> Sysmsg;  // the two system-message lines
  forms::Label* Lbchat;  // the click area that opens or closes the chat window
  forms::Deferred<forms::TextBox> Chat;  // the chat line the player types in

  // Notice panel, seat change, items.
  forms::Image* Bird;  // the picture under the notice panel until the panel shows
  forms::Host* WebBrowser1;  // the notice panel's host
  forms::Host* WebBrowser2;  // the seat-change panel's host
  forms::Image* ImgShuffle;  // the seat-change notice and its caption
  forms::Label* LblShuffle;
  forms::ControlArray<forms::Image> ImgProp;  // the item plug-in's treasure chests
  forms::Label* LbProp;  // the item plug-in's texts

  // Consecutive-wild animation: uc_lianWex hosts the animated picture control.
  forms::Host* uc_lianWex;  // holds the animated picture control below
  anigif::ucAniGIF* uc_lianWexGif;
  forms::Image* img_lianWexBack;  // the backdrop behind the animation

  // Stake and rule labels.
  forms::Image* imgBeishu;  // the badge of the dice-doubling factor, and the factor
  forms::Label* lblDifen;
  forms::Image* Imgwealth;  // the badge of the wealth factor, and the factor
  forms::Label* lbwealth;
  forms::ControlArray<forms::Image> imgsezi;  // the two small die faces of the doubling throw
  forms::ControlArray<forms::Label> lbfont;  // the three stake-rule captions in the middle of the table

  // Picture stores on the window, behind Pic1, never shown.
  forms::Image* wexalImg;
  forms::Image* lianwexImg;
  forms::Image* pzwexalImg;
  forms::Image* pzlianwexImg;

  // The skinned frame's controls, placed by the frame painter.
  forms::Image* Skin;  // the frame's skin picture
  forms::ControlArray<forms::Image> ImgClose, ImgMin;  // the close and minimise buttons (0) and their three looks (1-3)
  forms::Label* LbMove;  // the drag bar
  forms::Label* lcaption;  // the window's caption
  // The table window's timers are the main loop's (client.loop).
};

// A picture the form carries by design (a name of platform::ResourceFile), not yet decoded; no
// picture when it is missing.
const forms::LazyPicture& DesignArt(const char* name);
// The same picture decoded; a null image when it is missing.
QImage DesignPicture(const char* name);
// Gives Pic2 its 800 x 600 table picture: read only when the small scale is to use it.
void LoadSmallTablePicture(MainForm& form);
