#!/usr/bin/env python3
"""The table client against a bare Qt window that shows the table picture and connects to the same
port, one run side by side, offscreen: start-up to the TCP connect, resident memory of the whole
process tree once seated, and CPU while idle (nothing arriving).

  bench/footprint/compare_bare.py [--build build/default] [--seconds 20] [--notice]

With --notice the relay puts the address of a small page on 127.0.0.1 into the login answer, so the
client shows it in its notice panel (and loads its browser engine) before it is measured.

The client is seated by table-sim --seat-only through a relay on 127.0.0.1 that notes when each
program connects; both programs start through the same small wrapper that notes their exec time."""

import argparse, http.server, os, random, select, socket, subprocess, sys, tempfile, threading, time

WRAPPER = '#!/bin/sh\ndate +%s%N > "$STAMP"\nexec "$PROGRAM" "$@"\n'
FRAME = 272  # every packet of the table protocol
LOGIN_ANSWER = 18  # its command, in byte 3; the page address lies in bytes 16 to 115


class NoticePage(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b"<html><body style='background:#ffd'>notice</body></html>"
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class Relay(threading.Thread):
    """Accepts on a port: the first connection is relayed to the table server, later ones are held."""

    def __init__(self, port, upstream, page=None):
        super().__init__(daemon=True)
        self.page = page
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", port))  # the client's command line takes ports below 32768
        self.listener.listen(4)
        self.port = port
        self.upstream = upstream
        self.accepted = []  # time.time_ns() of each accept
        self.held = []

    def run(self):
        while True:
            conn, _ = self.listener.accept()
            self.accepted.append(time.time_ns())
            if len(self.accepted) == 1:
                server = socket.create_connection(("127.0.0.1", self.upstream))
                threading.Thread(target=self.pipe, args=(conn, server, self.page), daemon=True).start()
            else:
                self.held.append(conn)

    @staticmethod
    def pipe(client, server, page):
        peers = {client: server, server: client}
        pending = b""  # from the server, up to a whole frame
        while True:
            for s in select.select([client, server], [], [])[0]:
                data = s.recv(65536)
                if not data:
                    return
                if s is server and page:
                    pending += data
                    whole = len(pending) - len(pending) % FRAME
                    data, pending = bytearray(pending[:whole]), pending[whole:]
                    for at in range(0, len(data), FRAME):
                        if data[at + 3] == LOGIN_ANSWER:
                            data[at + 16:at + 116] = page.encode().ljust(100, b"\0")
                    data = bytes(data)
                peers[s].sendall(data)


def tree(pid):
    """The process and all its descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo += children.get(p, [])
    return out


def resident_kb(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/status") as f:
                total += next(int(l.split()[1]) for l in f if l.startswith("VmRSS:"))
        except (OSError, StopIteration):
            pass
    return total


def cpu_ns(pids):
    """Nanoseconds on a CPU of every thread of the processes, from the scheduler's count."""
    total = 0
    for p in pids:
        try:
            for t in os.listdir(f"/proc/{p}/task"):
                with open(f"/proc/{p}/task/{t}/schedstat") as f:
                    total += int(f.read().split()[0])
        except OSError:
            pass
    return total


def wait_for(condition, seconds, what):
    end = time.time() + seconds
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.02)
    sys.exit(f"compare_bare: {what}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build/default")
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--notice", action="store_true", help="have the client show a notice page first")
    args = ap.parse_args()
    bin_dir = os.path.abspath(os.path.join(args.build, "bin"))
    work = tempfile.mkdtemp()
    os.chmod(work, 0o700)
    env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"),
               SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"), XDG_RUNTIME_DIR=work)
    wrapper = os.path.join(work, "started")
    with open(wrapper, "w") as f:
        f.write(WRAPPER)
    os.chmod(wrapper, 0o755)
    procs = []
    try:
        port = random.randint(20000, 32000) & ~1
        procs.append(subprocess.Popen([f"{bin_dir}/table-sim", "--port", str(port), "--seat-only"], env=env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(0.5)
        page = None
        if args.notice:
            pages = http.server.ThreadingHTTPServer(("127.0.0.1", 0), NoticePage)
            threading.Thread(target=pages.serve_forever, daemon=True).start()
            page = f"http://127.0.0.1:{pages.server_address[1]}/notice"
        relay = Relay(port + 1, port, page)
        relay.start()

        stamp = os.path.join(work, "client.stamp")
        lobby = subprocess.Popen(
            [f"{bin_dir}/lobby-standin", "--title", "Selvarin", "--client", wrapper, "--",
             f"bench$pw$127.0.0.1${relay.port}$room$0$$0$$$0$Selvarin$$0$0$"],
            env=dict(env, STAMP=stamp, PROGRAM=f"{bin_dir}/table-client"), stdin=subprocess.PIPE,
            stdout=subprocess.DEVNULL, stderr=None if os.environ.get("BENCH_VERBOSE") else subprocess.DEVNULL)
        procs.append(lobby)
        wait_for(lambda: len(relay.accepted) >= 1, 20, "the table client did not connect")
        client_start = int(open(stamp).read())
        client_connect = relay.accepted[0] - client_start

        stamp = os.path.join(work, "bare.stamp")
        bare = subprocess.Popen([wrapper, "--connect", str(relay.port)], env=dict(env, STAMP=stamp,
                                PROGRAM=f"{bin_dir}/bare-window"))
        procs.append(bare)
        wait_for(lambda: len(relay.accepted) >= 2, 20, "the bare window did not connect")
        bare_connect = relay.accepted[1] - int(open(stamp).read())

        # Seated and settled, past the audio device's close after two seconds of silence (and the
        # notice page's load).
        time.sleep(10 if args.notice else 5)
        client = [p for p in tree(lobby.pid) if p != lobby.pid]
        client_kb, bare_kb = resident_kb(client), resident_kb(tree(bare.pid))
        c0, b0 = cpu_ns(client), cpu_ns(tree(bare.pid))
        time.sleep(args.seconds)
        c1, b1 = cpu_ns(client), cpu_ns(tree(bare.pid))
        if lobby.poll() is not None:
            sys.exit("compare_bare: the table client ended before the measurement did")
        share = lambda ns: 100 * ns / 1e9 / args.seconds
        print(f"start-up to the TCP connect: table client {client_connect / 1e6:.1f} ms, bare window "
              f"{bare_connect / 1e6:.1f} ms, ratio {client_connect / bare_connect:.2f}")
        print(f"resident memory seated (process tree, {len(client)} processes): table client "
              f"{client_kb / 1024:.1f} MB, bare window {bare_kb / 1024:.1f} MB, ratio {client_kb / bare_kb:.2f}")
        print(f"idle CPU over {args.seconds:g} s: table client {share(c1 - c0):.3f} % of a core, bare window "
              f"{share(b1 - b0):.3f} %" + (f", ratio {(c1 - c0) / (b1 - b0):.2f}" if b1 > b0 else ""))
    finally:
        for p in reversed(procs):
            if p.poll() is None:
                p.terminate()
        for p in procs:
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()


if __name__ == "__main__":
    main()
