#pragma once

struct Client;

// Paints the skinned frame around Pic1 and places its buttons (screens larger than the design).
void PaintWindowFrame(Client& client);
