#!/usr/bin/env python3
"""Serves the page's folder, and nothing else, as a static host should.

  serve.py --root DIR [--host H] [--port P]

A file with a brotli (.br) or gzip (.gz) copy beside it is sent compressed when the request's
Accept-Encoding takes that coding (brotli first). Names carrying a hash of their bytes
(index.<hash>.wasm) may be kept by the browser for good; everything else carries a validator
(ETag) and is checked on each visit, answered 304 when it has not changed. Only GET and HEAD,
only files directly in the folder, no listings.
"""
import argparse
import email.utils
import hashlib
import http.server
import pathlib
import re
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
    ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".png": "image/png",
}
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
CODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The codings the request takes (q above 0), from its Accept-Encoding."""
    taken, refused = set(), set()
    for part in header.split(","):
        fields = part.strip().split(";")
        coding = fields[0].strip().lower()
        q = 1.0
        for field in fields[1:]:
            key, _, value = field.strip().partition("=")
            if key == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        (taken if q > 0 else refused).add(coding)
    if "*" in taken:
        taken |= {c for c, _ in CODINGS} - refused
    return taken


class PageHandler(http.server.BaseHTTPRequestHandler):
    root = pathlib.Path(".")
    server_version = "valdrin"
    etags = {}  # (path, size, mtime) -> tag

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def log_message(self, format, *args):
        sys.stderr.write("serve: %s %s\n" % (self.address_string(), format % args))

    def find(self):
        """The file the path names, directly in the folder; None for anything else."""
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path).lstrip("/") or "index.html"
        if "/" in name or "\\" in name or name.startswith(".") or pathlib.Path(name).suffix not in TYPES:
            return None
        path = self.root / name
        return path if path.is_file() else None

    def etag(self, path):
        stat = path.stat()
        key = (str(path), stat.st_size, stat.st_mtime_ns)
        if key not in self.etags:
            self.etags[key] = '"' + hashlib.sha256(path.read_bytes()).hexdigest()[:20] + '"'
        return self.etags[key]

    def answer(self, body):
        path = self.find()
        if path is None:
            self.send_error(404, "Not found")
            return
        sent, coding = path, None
        taken = accepted(self.headers.get("Accept-Encoding", ""))
        for name, suffix in CODINGS:
            copy = path.with_name(path.name + suffix)
            if name in taken and copy.is_file():
                sent, coding = copy, name
                break
        tag = self.etag(sent)
        self.send_response(304 if tag in self.headers.get("If-None-Match", "") else 200)
        self.send_header("Content-Type", TYPES[path.suffix])
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(path.stat().st_mtime, usegmt=True))
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if HASHED.search(path.name) else "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")
        if tag in self.headers.get("If-None-Match", ""):
            self.end_headers()
            return
        if coding:
            self.send_header("Content-Encoding", coding)
        data = sent.read_bytes()
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if body:
            self.wfile.write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True, type=pathlib.Path)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", default=8080, type=int)
    args = parser.parse_args()
    PageHandler.root = args.root
    server = http.server.ThreadingHTTPServer((args.host, args.port), PageHandler)
    print(f"serve: {args.root} on http://{args.host}:{args.port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
