#pragma once
// The pictures compiled into the executable (resources/, Qt resource system).
//
// Numbered GIFs (ResourceGif), as the picture tables use them:
//   101-102 send button, 103-120 the other control buttons at full size, 381-398 the same, small
//   (pairs: normal, pointer over); 126-129 compass; 130-137 dialog buttons; 141-158 claim buttons;
//   161-176 die faces and rolling frames; 182-190 claim words; 191-200 and 401-410 portraits;
//   201-380 tile pictures (five views of 36); 600-605 small dice; 876 the wild-run animation
//   (13 frames); 877 its backdrop. Every other id has no picture: 450, 501 and 503 are asked for
//   and must stay missing.
//
// Named pictures (ResourceFile), all GIF, the pictures the forms carry by design:
//   table_1024.gif 1024x768, table_800.gif 800x600      table pictures (Pic1, Pic2)
//   wild_panel.gif 73x130, wild_panel_run.gif 73x130   wild-tile panel, normal and during a run
//   pizi_panel.gif 144x130, pizi_panel_run.gif 144x130 the same with the pizi rule
//   countdown.gif 81x38       turn countdown clock (Time_Img)
//   ready.gif 142x158         ready mark (OK)
//   bank.gif 55x31            item-bank button
//   badge_dice.gif 80x29      badge beside the dice-doubling factor (imgBeishu)
//   badge_wealth.gif 80x29    badge beside the wealth factor (Imgwealth)
//   notice.gif 82x80          notice panel backdrop (Bird)
//   bubble_1.gif, bubble_2.gif, bubble_3.gif 81x81   claim speech bubbles of sides 1-3 (Speak)
//   shuffle.gif 185x35        seat-change notice (ImgShuffle)
//   dealer.gif 71x25          dealer mark (Host)
//   location.gif 394x39       backdrop of the location line (imgLocation)
//   frame_skin.gif 46x220     window frame skin, a 3 x 3 grid (Skin)
//   frame_min_1.gif .. frame_min_3.gif, frame_close_1.gif .. frame_close_3.gif 16x16
//                             frame buttons: normal, pointer over, pressed
//   icon.gif 48x48            program icon
//   exit_dialog.gif 320x180   exit dialog background (frmExit)
//   other_exit_dialog.gif 319x180, other_exit_ok.gif 70x30, other_exit_cancel.gif 70x30
//                             game-over dialog background and buttons (frmOtherExit)
//   score_board.gif 639x480, score_close_0.gif 19x21 (the frame piece), score_close_1.gif 21x21 (the cross)
//                             per-hand results board and its close buttons (Score)
//   hero_board.gif 655x454    all-hands results board (Hero)
//   zhahu.gif 348x63, zhahu_close.gif 16x16   not-enough-fan notice and its close box
//   chat_window.gif 319x181   chat window (Talk);  phrase_window.gif 319x180  quick phrases (huifu)
//   speak_box_0.gif 174x92, speak_box_1.gif 198x92, speak_box_2.gif 208x104, speak_box_3.gif 208x104
//                             quick-phrase bubbles per side (top-left pixel is the transparent colour)
//   card.gif 220x330          player card (Information)
//   sound_settings.gif 220x330  sound settings window (VosSet)
//   sound_label_0.gif .. sound_label_3.gif 91x35  its row labels 背景音乐 系统声音 功能声音 方言选择

#include <QByteArray>
#include <QString>

namespace platform {

// The GIF bytes of picture `id`; empty when there is none.
QByteArray ResourceGif(int id);

// The bytes of the named picture (a name from the list above); empty for an unknown name. Only
// plain file names are accepted, never paths.
QByteArray ResourceFile(const QString& name);

}  // namespace platform
