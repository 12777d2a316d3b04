// Stands in for table-client when the lobby stand-in is tested: writes its arguments, NUL-terminated,
// to the file named by MJ_FAKE_CLIENT_ARGS and says "fake client ready" on standard output. With
// MJ_FAKE_CLIENT_SOCKET it connects there, sends the frame (0x112, 0xF120, 0) and exits at once with
// MJ_FAKE_CLIENT_EXIT; otherwise it waits until a signal ends it.
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (const char* out = std::getenv("MJ_FAKE_CLIENT_ARGS")) {
    std::FILE* f = std::fopen(out, "wb");
    if (f == nullptr) return 100;
    for (int i = 1; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
    std::fclose(f);
  }
  std::puts("fake client ready");
  std::fflush(stdout);

  if (const char* path = std::getenv("MJ_FAKE_CLIENT_SOCKET")) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path, sizeof addr.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return 101;
    // 0x112, 0xF120, 0 as three little-endian numbers.
    const unsigned char frame[12] = {0x12, 0x01, 0, 0, 0x20, 0xF1, 0, 0, 0, 0, 0, 0};
    if (write(fd, frame, sizeof frame) != sizeof frame) return 102;
    const char* code = std::getenv("MJ_FAKE_CLIENT_EXIT");
    _exit(code != nullptr ? std::atoi(code) : 0);
  }
  for (;;) pause();
}
