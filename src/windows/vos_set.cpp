/*
 * Builds the sound settings window and applies its four rows. A click on a row's toggle reaches
 * Command2_Click, which changes the sound state at once and flips the row's mark. OK and Cancel
 * reach Command1_Click, where Cancel flips the marked switches once more. No old values are saved,
 * so the undo depends on the marks staying in step with the toggles.
 */
#include "windows/vos_set.h"


#include "plugin/item_plugin_link.h"
#include "sound/sound_engine.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"

using forms::Image;

namespace {

const QString kGif = QStringLiteral("GIF");

// DialogButtonPictures entries.
enum : int { PictureOk = 0, PictureCancel = 2, PictureSwitchOff = 4, PictureSwitchOn = 5, PictureDialect = 7 };

enum Row : int { RowMusic = 0, RowSystem = 1, RowFunction = 2, RowDialect = 3 };

// Switches are held as -1 for on and 0 for off. Any nonzero value counts as on, so both -1 and 1
// become 0.
int16_t Flipped(int16_t on) { return on ? 0 : -1; }

Image* NewButton(forms::Container* on, double l, double t) {
  auto* b = new Image(on);
  b->SetStretch(true);
  b->Move(l, t, 65, 30);
  b->SetMousePointer(forms::PointerCustom);
  return b;
}

}  // namespace

void VosSetDeleter::operator()(VosSetWindow* window) const { delete window; }

VosSetWindow::VosSetWindow(Client& client) : client_(client) {
  SetBorderless(true);
  setWindowFlag(Qt::Tool, true);  // not in the task bar
  SetCaption(QStringLiteral("音效设置"));
  resize(220, 330);
  SetPicture(DesignPicture("sound_settings.gif"));
  SetAlpha(200);

  const char* labels[] = {"sound_label_0.gif", "sound_label_1.gif", "sound_label_2.gif", "sound_label_3.gif"};
  for (int row = 0; row < 4; ++row) {
    auto* label = new Image(this);
    label->SetStretch(true);
    // The rows are 56 pixels apart, with their tops at 40, 96, 152 and 208.
    label->Move(16, 40 + 56 * row, 91, 35);
    label->SetPicture(DesignPicture(labels[row]), -1);
    Image1.Design(row, label);
  }

  Command1.Design(0, NewButton(this, 28, 264));
  Command1.Load(1);
  // 28 + 1.4 * 65 = 119, which leaves a gap of 26 pixels after the OK button's right edge at 93.
  Command1(1).Move(28 + 1.4 * 65, 264);
  Command1(1).SetVisible(true);
  LoadResourcePicture(client_, client_.display.DialogButtonPictures[PictureOk], kGif, &Command1(0));
  LoadResourcePicture(client_, client_.display.DialogButtonPictures[PictureCancel], kGif, &Command1(1));
  Command1.OnClick([this](int i) { Command1_Click(i); });

  Command2.Design(0, NewButton(this, 0, 0));
  for (int row = 0; row < 4; ++row) {
    // Element 0 exists from Design; the other three are loaded as the loop reaches them.
    Image& toggle = row == 0 ? Command2(0) : Command2.Load(row);
    const Image& label = Image1(row);
    // Each toggle is placed from its own label: row 0 gets x = 16 + 91 + 20 = 127 and y = 40 + 3 =
    // 43.
    toggle.Move(label.Left() + label.Width() + 20, label.Top() + 3, 65, 30);
    toggle.SetVisible(true);
    const int picture = row == RowDialect ? PictureDialect : PictureSwitchOff;
    LoadResourcePicture(client_, client_.display.DialogButtonPictures[static_cast<size_t>(picture)], kGif, &toggle);
    marks_[static_cast<size_t>(row)] = 0;
  }
  Command2.OnClick([this](int i) { Command2_Click(i); });
}

// 关闭 while the switch is on (the button turns it off), 开启 while it is off.
void VosSetWindow::ShowSwitch(int row, int16_t on) {
  const int picture = on ? PictureSwitchOff : PictureSwitchOn;
  LoadResourcePicture(client_, client_.display.DialogButtonPictures[static_cast<size_t>(picture)], kGif, &Command2(row));
}

// The picture is chosen from BackgroundMusicOn and not from the argument, so callers must store
// the new state before the call.
void VosSetWindow::SwitchMusic(bool on) {
  SoundState& s = client_.sound;
  if (on) {
    // The music plays whatever FunctionSoundsOn holds.
    PlaySoundFile(client_, s.SoundFiles[SoundMusic], -1);
    SetSoundVolume(client_, 3000);
  } else {
    StopSound(client_);
  }
  ShowSwitch(RowMusic, s.BackgroundMusicOn);
}

// Every seat gets the voice set, but the saved voice number goes back only to seats whose Sex is
// 1. SavedVoiceNumbers is read with the seat's index and needs an entry for each such seat.
void VosSetWindow::DialectVoices() {
  SeatingState& d = client_.seating;
  for (size_t k = 0; k < d.SeatInfo.size(); ++k) {
    d.SeatInfo[k].VoiceSet = QStringLiteral("27");
    if (d.SeatInfo[k].Sex == 1) d.SeatInfo[k].VoiceNumber = d.SavedVoiceNumbers[k];
  }
}

void VosSetWindow::Command2_Click(int index) {
  // The index is also used for the four marks below, so anything outside 0 to 3 must stop here.
  if (index < 0 || index > 3) return;
  SoundState& s = client_.sound;
  // A second click takes the mark back to 0, as the row is then where it started and Cancel must
  // leave it alone.
  marks_[static_cast<size_t>(index)] = Flipped(marks_[static_cast<size_t>(index)]);
  switch (index) {
    case RowMusic:
      s.BackgroundMusicOn = s.BackgroundMusicOn == -1 ? 0 : -1;
      SwitchMusic(s.BackgroundMusicOn != 0);
      break;
    case RowSystem:
      s.SystemSoundsOn = Flipped(s.SystemSoundsOn);
      ShowSwitch(RowSystem, s.SystemSoundsOn);
      break;
    case RowFunction:
      s.FunctionSoundsOn = Flipped(s.FunctionSoundsOn);
      ShowSwitch(RowFunction, s.FunctionSoundsOn);
      // The plug-in is told the new state, so this comes after the flip.
      if (client_.social.ItemPluginState > 0) ItemPluginRecState(client_, 1, s.FunctionSoundsOn != 0);
      break;
    case RowDialect:
      DialectVoices();
      ResetVoiceFolder(client_);
      break;
  }
}

void VosSetWindow::Command1_Click(int index) {
  hide();
  SoundState& s = client_.sound;
  // OK has nothing to apply, as each click already took effect. On Cancel, a switch clicked once
  // has mark -1 and is flipped back; one clicked twice has mark 0 and is skipped.
  if (index == 1) {
    if (marks_[RowMusic]) {
      s.BackgroundMusicOn = Flipped(s.BackgroundMusicOn);
      SwitchMusic(s.BackgroundMusicOn != 0);
    }
    if (marks_[RowSystem]) {
      s.SystemSoundsOn = Flipped(s.SystemSoundsOn);
      ShowSwitch(RowSystem, s.SystemSoundsOn);
    }
    // The plug-in is not told of this one.
    if (marks_[RowFunction]) {
      s.FunctionSoundsOn = Flipped(s.FunctionSoundsOn);
      ShowSwitch(RowFunction, s.FunctionSoundsOn);
    }
    if (marks_[RowDialect]) DialectVoices();
  }
  // Both buttons clear the marks because the window stays loaded. A mark left over from OK would
  // make a later Cancel undo an accepted change.
  marks_.fill(0);
}

// The reference points into the client's owning pointer and must not be kept across UnloadVosSet.
VosSetWindow& VosSet(Client& client) {
  if (!client.sound.VosSet) client.sound.VosSet.reset(new VosSetWindow(client));
  return *client.sound.VosSet;
}

void UnloadVosSet(Client& client) { forms::UnloadWindow(client.sound.VosSet); }
