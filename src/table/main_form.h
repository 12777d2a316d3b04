#pragma once
// The table window with its design: the table picture box Pic1 and every control on it, the picture
// stores behind it and the frame's controls. Places, sizes and visibility are the design's; the
// start-up layout (table_layout.h) then fits them to the scale and creates the array elements.

#include <memory>

#include "anigif/ani_gif_control.h"
#include "forms/control_array.h"
#include "forms/controls.h"
#include "forms/window.h"
#include "platform/clock.h"

class MainForm : public forms::Window {
 public:
  explicit MainForm(platform::Clock& clock);
  ~MainForm() override;

  // The table.
  forms::PictureBox* Pic1;
  forms::PictureBox* Pic2;  // the 800 x 600 table picture for the small scale

  // Wild-tile panels and the turn countdown.
  forms::Image* WeXal;
  forms::Image* WeXalPiZi;
  forms::Image* VQX_Image;
  forms::Image* PZ_Image;
  forms::Image* Time_Img;
  forms::Label* Number;
  forms::Image* ZhiNan;  // the compass

  // Seats.
  forms::ControlArray<forms::Image> Tou;  // portraits by side
  forms::Label* Proponeself;  // the click area over the local portrait
  forms::ControlArray<forms::Image> OK;  // ready marks by side
  forms::Image* Bank;
  forms::ControlArray<forms::Label> Nid, Cash, Level;
  forms::Label* Location;
  forms::Image* imgLocation;
  forms::Image* imgword1;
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
  forms::Image* Words;
  forms::ControlArray<forms::Image> Chi;
  forms::ControlArray<forms::Image> Gang;

  // Message area.
  forms::ControlArray<forms::ListBox> Sysmsg;
  forms::Label* Lbchat;
  forms::TextBox* Chat;

  // Notice panel, seat change, items.
  forms::Image* Bird;
  forms::Host* WebBrowser1;  // the notice panel's host
  forms::Host* WebBrowser2;
  forms::Image* ImgShuffle;
  forms::Label* LblShuffle;
  forms::ControlArray<forms::Image> ImgProp;
  forms::Label* LbProp;

  // Consecutive-wild animation: uc_lianWex hosts the animated picture control.
  forms::Host* uc_lianWex;  // holds the animated picture control below
  anigif::ucAniGIF* uc_lianWexGif;
  forms::Image* img_lianWexBack;

  // Stake and rule labels.
  forms::Image* imgBeishu;
  forms::Label* lblDifen;
  forms::Image* Imgwealth;
  forms::Label* lbwealth;
  forms::ControlArray<forms::Image> imgsezi;
  forms::ControlArray<forms::Label> lbfont;

  // Picture stores on the window, behind Pic1, never shown.
  forms::Image* wexalImg;
  forms::Image* lianwexImg;
  forms::Image* pzwexalImg;
  forms::Image* pzlianwexImg;

  // The skinned frame's controls, placed by the frame painter.
  forms::Image* Skin;
  forms::ControlArray<forms::Image> ImgClose, ImgMin;
  forms::Label* LbMove;
  forms::Label* lcaption;
  // The table window's timers are the main loop's (client.loop).
};

// A picture the form carries by design (a name of platform::ResourceFile), not yet decoded; no
// picture when it is missing.
const forms::LazyPicture& DesignArt(const char* name);
// The same picture decoded; a null image when it is missing.
QImage DesignPicture(const char* name);
// Gives Pic2 its 800 x 600 table picture: read only when the small scale is to use it.
void LoadSmallTablePicture(MainForm& form);
