#pragma once
// The GIF resource ids of the table's pictures, in one place: the picture tables of the client and
// the art generator (resources/generator) both read them, so a picture is drawn under the id the
// client asks for.

#include <cstdint>

namespace picture_ids {

inline constexpr int16_t kButtons = 101;          // 20: pairs (normal, pointer over) of AnNiu 0-9
inline constexpr int16_t kSmallButtons = 379;     // + 2..19: AnNiu 1-9 at the small scale (381-398)
inline constexpr int16_t kCompass = 126;          // 4: by the local seat's bit number
inline constexpr int16_t kDialogButtons = 130;    // 8
inline constexpr int16_t kActionButtons = 141;    // 18: three states of each claim button
inline constexpr int16_t kDice = 161;             // 16: faces 1-6, then ten rolling frames
inline constexpr int16_t kGreenKongWord = 182;    // the green-dragon kong's word
inline constexpr int16_t kClaimWords = 183;       // 8
inline constexpr int16_t kMaleFaces = 191;        // 10: m1-m10
inline constexpr int16_t kFemaleFaces = 401;      // 10: w1-w10
inline constexpr int16_t kTiles = 201;            // 180: by PictureIndex
inline constexpr int16_t kSmallDice = 600;        // 6
inline constexpr int16_t kWildRunAnimation = 876;
inline constexpr int16_t kWildRunBackdrop = 877;

}  // namespace picture_ids
