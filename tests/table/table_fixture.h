#pragma once
// A client with its table window, laid out at a chosen scale the way start-up does it.
#include "state/client.h"
#include "support/fake_platform.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/table_layout.h"

struct LaidOutTable {
  explicit LaidOutTable(float scale, bool layout = true) {
    client.display.ScaleX = client.display.ScaleY = scale;
    client.display.form = &form;
    if (scale < 1.0f) {
      // Start-up's part for a small screen: the 800 x 600 picture becomes the table.
      form.Pic1->ClearPicture();
      LoadSmallTablePicture(form);
      form.Pic1->SetPicture(*form.Pic2->Picture(), -1);
      form.Pic1->ZOrder(forms::SendToBack);
      form.Sysmsg(0).SetFontSize(8);
      form.Sysmsg(1).SetFontSize(8);
    }
    BuildPictureTables(client);
    if (layout) {
      LayoutTableControls(client);
      LayoutPlayArea(client);
    }
  }
  testing_support::FakePlatform fake;
  Client client{fake.platform};
  MainForm form{fake.clock};
};
