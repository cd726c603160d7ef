"""A web server on 127.0.0.1 for the firmware tests: the files of a folder, and paths that misbehave.

misbehaving_server.py files PORT FOLDER   serves FOLDER, and under
    /stall/NAME          headers for 4096 bytes, 1024 of them, then nothing
    /to-plain-http/NAME  a redirect to http://firmware.example:PORT/NAME (a host name, plain http)
    /to-here/NAME        a redirect to /NAME
    /loop                a redirect to itself
misbehaving_server.py silent PORT         accepts connections and never answers
"""

import http.server
import socket
import sys
import time

mode, port = sys.argv[1], int(sys.argv[2])

if mode == "silent":
    listener = socket.create_server(("127.0.0.1", port))
    held = []
    while True:
        connection, _ = listener.accept()
        held.append(connection)

folder = sys.argv[3]


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=folder, **kwargs)

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        if self.path.startswith("/stall/"):
            self.send_response(200)
            self.send_header("Content-Length", "4096")
            self.end_headers()
            self.wfile.write(b"\0" * 1024)
            self.wfile.flush()
            time.sleep(3600)
        elif self.path.startswith("/to-plain-http/"):
            self.redirect("http://firmware.example:%d/%s" % (port, self.path[len("/to-plain-http/"):]))
        elif self.path.startswith("/to-here/"):
            self.redirect("/" + self.path[len("/to-here/"):])
        elif self.path == "/loop":
            self.redirect("/loop")
        else:
            super().do_GET()


server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
server.daemon_threads = True
server.serve_forever()
