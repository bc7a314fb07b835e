#!/usr/bin/env python3
"""Makes the page's folder from the browser build.

  pack.py --web DIR --built DIR --native PATH/valdrin --out DIR

The build's index.js, index.wasm and index.data get names that carry a hash of their bytes (a
host may let browsers keep them for good); index.html (web/shell.html with web/loader.js and the
table of those names inlined), the manifest, the icons (drawn by the native `valdrin icon`) and
the service worker (listing this version's files) keep theirs. Every file but the pictures gets
a brotli (.br) and a gzip (.gz) copy beside it, for a server that sends what the browser takes.
"""
import argparse
import gzip
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys

BUILT = ("index.js", "index.wasm", "index.data")
ICONS = (("icon-192.png", 192, False), ("icon-512.png", 512, False), ("icon-maskable-512.png", 512, True))


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def versioned(built, out):
    """Copies the build's files under hashed names; the table the loader reads."""
    table = {}
    for name in BUILT:
        data = (built / name).read_bytes()
        stem, ext = name.rsplit(".", 1)
        url = f"{stem}.{digest(data)}.{ext}"
        (out / url).write_bytes(data)
        table[name] = {"url": url, "size": len(data)}
    return table


def page(web, table):
    shell = (web / "shell.html").read_text(encoding="utf-8")
    if shell.count("{{{ SCRIPT }}}") != 1:
        sys.exit("pack: web/shell.html needs one {{{ SCRIPT }}} where the loader goes")
    loader = (web / "loader.js").read_text(encoding="utf-8")
    script = f"<script>\nconst VALDRIN_FILES = {json.dumps(table)};\n{loader}</script>"
    return shell.replace("{{{ SCRIPT }}}", script)


def icons(native, out):
    for name, size, maskable in ICONS:
        command = [str(native), "icon", "--size", str(size), "--out", str(out / name)]
        if maskable:
            command.append("--maskable")
        result = subprocess.run(command, capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(f"pack: {' '.join(command)}: {result.stderr.strip()}")


def worker(web, out):
    """The service worker, versioned by every file it keeps."""
    files = sorted(p.name for p in out.iterdir())
    version = digest(b"".join(name.encode() + (out / name).read_bytes() for name in files))
    listed = ", ".join(json.dumps(name if name != "index.html" else "./") for name in files)
    source = (web / "sw.js").read_text(encoding="utf-8")
    return source.replace("{{{ VERSION }}}", version).replace('"{{{ FILES }}}"', listed)


def compress(out):
    brotli = shutil.which("brotli")
    if not brotli:
        sys.exit("pack: needs brotli (scripts/setup --web installs it)")
    for path in sorted(out.iterdir()):
        if path.suffix == ".png":
            continue
        data = path.read_bytes()
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        if len(packed) < len(data):
            path.with_name(path.name + ".gz").write_bytes(packed)
        subprocess.run([brotli, "-q", "11", "-f", "-o", str(path) + ".br", str(path)], check=True)
        br = path.with_name(path.name + ".br")
        if br.stat().st_size >= len(data):
            br.unlink()


def main():
    parser = argparse.ArgumentParser()
    for option in ("--web", "--built", "--native", "--out"):
        parser.add_argument(option, required=True, type=pathlib.Path)
    args = parser.parse_args()
    # Made beside and swapped in whole, so a server never shows half a version.
    staging = args.out.with_name(args.out.name + ".new")
    shutil.rmtree(staging, ignore_errors=True)
    staging.mkdir(parents=True)
    table = versioned(args.built, staging)
    (staging / "index.html").write_text(page(args.web, table), encoding="utf-8")
    shutil.copy(args.web / "manifest.webmanifest", staging)
    icons(args.native, staging)
    (staging / "sw.js").write_text(worker(args.web, staging), encoding="utf-8")
    compress(staging)
    old = args.out.with_name(args.out.name + ".old")
    shutil.rmtree(old, ignore_errors=True)
    if args.out.exists():
        args.out.rename(old)
    staging.rename(args.out)
    shutil.rmtree(old, ignore_errors=True)


if __name__ == "__main__":
    main()
