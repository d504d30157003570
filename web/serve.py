#!/usr/bin/env python3
"""Serves the built site (build-web/site) as any static web server would.

  web/serve.py [--port 8080] [--https] [--host 127.0.0.1] [--dir build-web/site]

Plain HTTP on localhost is enough for a browser on this machine (the camera
is allowed on localhost). A phone on the same network needs HTTPS for the
camera: --https makes a certificate for this machine with openssl (kept in
build-web/cert) and serves on every interface unless --host says otherwise;
the phone's browser asks once to accept it.
"""
import argparse
import functools
import http.server
import os
import socket
import ssl
import subprocess
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".tflite": "application/octet-stream",
        ".binarypb": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):  # one short line a request
        sys.stderr.write("serve: %s %s\n" % (self.address_string(), fmt % args))


def this_machines_address():
    """The address other devices on the network reach this machine by (none is contacted)."""
    try:
        return socket.gethostbyname(socket.gethostname())
    except OSError:
        return "127.0.0.1"


def certificate(folder, address):
    os.makedirs(folder, exist_ok=True)
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    if not (os.path.exists(cert) and os.path.exists(key)):
        names = f"subjectAltName=DNS:localhost,IP:127.0.0.1,IP:{address}"
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "365",
                        "-subj", "/CN=darts local", "-addext", names, "-keyout", key, "-out", cert],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--dir", default=os.path.join(root, "build-web", "site"))
    p.add_argument("--port", type=int, default=8080)
    p.add_argument("--host", default=None)
    p.add_argument("--https", action="store_true")
    a = p.parse_args()
    if not os.path.exists(os.path.join(a.dir, "index.html")):
        sys.exit(f"serve: no site in {a.dir}: build it with scripts/build-web-site.sh")
    host = a.host or ("0.0.0.0" if a.https else "127.0.0.1")
    server = http.server.ThreadingHTTPServer((host, a.port), functools.partial(Handler, directory=a.dir))
    scheme = "http"
    if a.https:
        address = this_machines_address()
        cert, key = certificate(os.path.join(root, "build-web", "cert"), address)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
        print(f"serve: on a phone in the same network open {scheme}://{address}:{a.port}/ "
              "(accept the certificate once)", flush=True)
    print(f"serve: {scheme}://localhost:{a.port}/ serving {a.dir}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
