#include "forms/fonts.h"

#include <QFont>
#include <QStringList>

namespace forms {

void InstallFontSubstitutions() {
  // The first installed one of each list wins; the last entries cover a machine without AR PL.
  // 宋体's labels are sized for a face whose line is about one em, as the Ming face's is; the Noto
  // serif's taller line drops captions below their badges and out of their boxes.
  const QStringList song = {"AR PL UMing CN", "Noto Serif CJK SC", "Noto Sans CJK SC"};
  const QStringList kai = {"AR PL UKai CN", "Noto Serif CJK SC", "Noto Sans CJK SC"};
  QFont::insertSubstitutions(QStringLiteral("宋体"), song);
  QFont::insertSubstitutions(QStringLiteral("SimSun"), song);
  QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), kai);
  // No clerical or Xinwei face is packaged; the brush-like Kai face is the nearest.
  QFont::insertSubstitutions(QStringLiteral("隶书"), kai);
  QFont::insertSubstitutions(QStringLiteral("华文新魏"), kai);
}

}  // namespace forms
