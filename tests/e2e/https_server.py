#!/usr/bin/env python3
"""A small HTTPS server for the firmware tests: serves ROOT on 127.0.0.1 at a free port, printed on
the first line of stdout. Every request is logged to LOG as "GET <path> Range=<value>".
A path under /cut/ serves the rest of the path with its full Content-Length but only half the
body, then closes the connection; a path under /stall/ sends the same half and then nothing more,
keeping the connection open."""
import argparse
import http.server
import os
import ssl
import sys
import time


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    p.add_argument("--log", required=True)
    a = p.parse_args()
    root = os.path.realpath(a.root)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def do_GET(self):
            with open(a.log, "a") as log:
                log.write("GET %s Range=%s\n" % (self.path, self.headers.get("Range", "")))
            path = self.path.split("?", 1)[0]
            cut = path.startswith("/cut/")
            stall = path.startswith("/stall/")
            if cut:
                path = path[4:]
            if stall:
                path = path[6:]
            full = os.path.realpath(os.path.join(root, path.lstrip("/")))
            if not full.startswith(root + os.sep) or not os.path.isfile(full):
                body = b"<html>Not Found</html>"
                self.send_response(404)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Connection", "close")
                self.end_headers()
                self.wfile.write(body)
                return
            with open(full, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body[: len(body) // 2] if cut or stall else body)
            self.wfile.flush()
            if stall:
                time.sleep(120)
            self.close_connection = True

    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(a.cert, a.key)
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
