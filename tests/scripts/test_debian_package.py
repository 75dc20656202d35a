# SPDX-License-Identifier: GPL-3.0-or-later
"""`cpack -G DEB` makes a package laid out as Debian's games are: the program in /usr/games, all
of its content in /usr/share/games/zumbrel, a manual page that renders without a warning, a
machine-readable copyright file, the Debian and upstream changelogs, a valid desktop entry whose
Exec names the packaged program, AppStream metainfo and the three icons; it depends on the
runtime libraries the game needs, and lintian (when installed) finds no error and no warning.
(Installing it system-wide is a manual step: see the README.)"""

import glob
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

RUNTIME_LIBRARIES = ("libglut", "libglew", "libopenal", "libalut", "libfreeimage")
METAINFO = "usr/share/metainfo/io.github.zumbrel.zumbrel.metainfo.xml"
DESKTOP = "usr/share/applications/zumbrel.desktop"
PROGRAM = "usr/games/zumbrel"
MANUAL = "usr/share/man/man6/zumbrel.6.gz"
DOC = "usr/share/doc/zumbrel"
LINTIAN_OVERRIDES = "usr/share/lintian/overrides/zumbrel"
PACKAGE_FILES = {PROGRAM, DESKTOP, METAINFO, MANUAL, LINTIAN_OVERRIDES, f"{DOC}/copyright",
                 f"{DOC}/changelog.gz", f"{DOC}/changelog.Debian.gz"}


def output(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def depended_on(deb):
    """Package names in Depends, alternatives included."""
    names = set()
    for relation in output("dpkg-deb", "-f", deb, "Depends").split(","):
        for alternative in relation.split("|"):
            names.add(alternative.split("(")[0].strip())
    return names


def check_icon(path, size):
    width, height = output("identify", "-format", "%w %h", path).split()
    assert (int(width), int(height)) == (size, size), (path, width, height)
    # The mosquito covers part of the picture and leaves the rest see-through.
    covered = float(output("convert", path, "-alpha", "extract", "-format", "%[fx:mean]", "info:"))
    assert 0.03 < covered < 0.8, f"{path}: mean alpha {covered}"


def check_lintian(deb):
    """No error or warning in lintian's default profile; overrides must say why."""
    if shutil.which("lintian") is None:
        print("lintian is not installed: not run")
        return
    run = subprocess.run(["lintian", "--show-overrides", deb], capture_output=True, text=True)
    tags = [line for line in run.stdout.splitlines() if re.match(r"[EW]: ", line)]
    assert run.returncode == 0 and not tags, f"lintian: {tags or run.stdout + run.stderr}"
    # An override with no comment above it prints no N: line before its O: line.
    lines = run.stdout.splitlines()
    for i, line in enumerate(lines):
        if line.startswith("O: "):
            assert i > 0 and lines[i - 1].startswith("N: "), f"override without a reason: {line}"


def check_manual(path):
    with gzip.open(path, "rt") as manual:
        text = manual.read()
    for section in ("NAME", "SYNOPSIS", "OPTIONS", "KEYS", "FILES"):
        assert f".SH {section}\n" in text, f"manual page has no {section} section"
    for option in ("--help", "--version", "--record", "--replay"):
        assert option.replace("-", "\\-") in text, f"manual page does not name {option}"
    assert "/usr/share/games/zumbrel/Data/" in text, "manual page misses the installed content"
    rendered = subprocess.run(["man", "--warnings", "-l", path], capture_output=True, text=True,
                              env={**os.environ, "MANWIDTH": "80"})
    assert rendered.returncode == 0 and rendered.stderr == "", f"man: {rendered.stderr}"
    assert "zumbrel" in rendered.stdout, rendered.stdout[:200]


def check_documents(root, version):
    with open(os.path.join(root, DOC, "copyright")) as f:
        copyright_ = f.read()
    assert copyright_.startswith(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"), copyright_[:100]
    assert re.search(r"^Files: \*\n(.+\n)*License: GPL-3\+\n", copyright_, re.M), copyright_
    for dependency in ("freeglut", "GLEW", "OpenAL Soft", "freealut", "FreeImage"):
        assert dependency in copyright_, f"copyright file does not name {dependency}"
    with gzip.open(os.path.join(root, DOC, "changelog.Debian.gz"), "rt") as f:
        first = f.readline()
    assert first.startswith(f"zumbrel ({version}) "), (first, version)
    with gzip.open(os.path.join(root, DOC, "changelog.gz"), "rt") as f:
        upstream = f.read()
    assert f"\n## {version.split('-')[0]} (" in upstream, upstream[:300]


def check_desktop_entry(root):
    desktop = subprocess.run(["desktop-file-validate", os.path.join(root, DESKTOP)],
                             capture_output=True, text=True)
    assert desktop.returncode == 0 and desktop.stdout.strip() == "", desktop.stdout
    with open(os.path.join(root, DESKTOP)) as f:
        exec_lines = [line for line in f.read().splitlines() if line.startswith("Exec=")]
    assert exec_lines == [f"Exec=/{PROGRAM}"], exec_lines


def test(build_dir, scratch):
    subprocess.run(["cpack", "-G", "DEB", "-B", scratch, "--config",
                    os.path.join(build_dir, "CPackConfig.cmake")],
                   cwd=build_dir, check=True, stdout=subprocess.DEVNULL)
    debs = glob.glob(os.path.join(scratch, "zumbrel_*.deb"))
    assert len(debs) == 1, debs
    deb = os.path.join(scratch, "package.deb")
    os.rename(debs[0], deb)
    assert re.fullmatch(r"zumbrel_[0-9.]+-[0-9]+_\w+\.deb", os.path.basename(debs[0])), debs[0]
    assert output("dpkg-deb", "-f", deb, "Section").strip() == "games"

    depends = depended_on(deb)
    for library in RUNTIME_LIBRARIES:
        assert any(name.startswith(library) for name in depends), f"no {library}* in {depends}"

    root = os.path.join(scratch, "root")
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    files = {os.path.relpath(os.path.join(folder, name), root)
             for folder, _, names in os.walk(root) for name in names}
    # The built content, without model logs a game run from the build tree left beside it.
    built = {os.path.relpath(os.path.join(folder, name), build_dir)
             for folder, _, names in os.walk(os.path.join(build_dir, "Data")) for name in names
             if not name.endswith(".md2.txt")}
    content = {f"usr/share/games/zumbrel/{path}" for path in built}
    icons = {f"usr/share/icons/hicolor/{s}x{s}/apps/zumbrel.png": s for s in (48, 128, 256)}
    expected = PACKAGE_FILES | content | set(icons)
    assert files == expected, (f"missing: {sorted(expected - files)[:10]}, "
                               f"unexpected: {sorted(files - expected)[:10]}")

    check_desktop_entry(root)
    check_manual(os.path.join(root, MANUAL))
    check_documents(root, output("dpkg-deb", "-f", deb, "Version").strip())
    metainfo = subprocess.run(["appstreamcli", "validate", "--no-net", os.path.join(root, METAINFO)],
                              capture_output=True, text=True)
    assert metainfo.returncode == 0, metainfo.stdout
    for path, size in icons.items():
        check_icon(os.path.join(root, path), size)
    check_lintian(deb)


def main():
    with tempfile.TemporaryDirectory(prefix="zumbrel-deb-") as scratch:
        try:
            test(sys.argv[1], scratch)
        except (AssertionError, subprocess.CalledProcessError) as failure:
            print(f"FAIL: {failure}")
            return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
