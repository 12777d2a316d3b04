// The table client: started by the lobby with its command line.

#include <QApplication>
#include <cstring>

#include "forms/fonts.h"
#include "forms/web_panel_module.h"
#include "platform/lobby_socket.h"
#include "platform/real_clock.h"
#include "session/table_window.h"
#include "social/web_panel_events.h"
#include "state/client.h"
#include "table/main_form.h"

namespace {

// The command line is the arguments after the program name joined with single blanks. Their memory
// is overwritten afterwards so that the password does not stay in the process list.
QString TakeCommandLine(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) {
    args << QString::fromLocal8Bit(argv[i]);
    std::memset(argv[i], 0, std::strlen(argv[i]));
  }
  return args.join(QLatin1Char(' '));
}

}  // namespace

int main(int argc, char** argv) {
  forms::WebPanelModule::PrepareEngine();
  QApplication app(argc, argv);  // takes Qt's own options (-platform ...) off argv first
  const QString commandLine = TakeCommandLine(argc, argv);
  forms::InstallFontSubstitutions();

  platform::RealClock clock;
  platform::RealProcessExit exit;
  platform::RealMessageBoxes boxes;
  platform::LocalLobbyLink lobby;
  platform::SingleInstance instance;
  platform::RealShellOpen shell;
  platform::Platform services;
  services.clock = &clock;
  services.exit = &exit;
  services.boxes = &boxes;
  services.lobby = &lobby;
  services.instance = &instance;
  services.shell = &shell;

  Client client(services);
  client.connection.ProgramFolder = QCoreApplication::applicationDirPath();
  MainForm form(clock);
  client.display.form = &form;
  forms::WebPanelModule web(*form.WebBrowser1, *form.WebBrowser2, forms::WebPanelModule::FileBesideProgram());
  InstallWebPanelEvents(client, web);
  services.web = &web;

  Form_Load(client, commandLine);
  return app.exec();
}
