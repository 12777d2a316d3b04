#pragma once

class MainForm;
struct Client;
namespace forms {
class Image;
}

// Paints the skinned frame around Pic1 from the Skin picture and places its title bar: the icon,
// the caption, the drag strip and the minimise and close buttons with their three pictures.
// Start-up calls it only on screens larger than the table.
void PaintWindowFrame(Client& client);

// The title bar's icon image (ImgIcon), which the first PaintWindowFrame creates; null before.
forms::Image* FrameIcon(MainForm& form);
