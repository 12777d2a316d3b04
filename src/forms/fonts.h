#pragma once
// The forms name Windows fonts; on Linux they resolve to the installed CJK fonts.

namespace forms {

// Maps 宋体, 楷体_GB2312, 隶书 and 华文新魏 to the Noto CJK and AR PL fonts. Call once at start,
// after the QApplication exists and before any form is built.
void InstallFontSubstitutions();

}  // namespace forms
