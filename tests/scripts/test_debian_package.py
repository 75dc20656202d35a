"""`cpack -G DEB` makes a package that holds the program, all of its content, a valid desktop
entry and AppStream metainfo and the three icons, and depends on the runtime libraries the
game needs. (Installing it system-wide is a manual step: see the README.)"""

import glob
import os
import subprocess
import sys
import tempfile

RUNTIME_LIBRARIES = ("libglut", "libglew", "libopenal", "libalut", "libfreeimage")
METAINFO = "usr/share/metainfo/io.github.zumbrel.zumbrel.metainfo.xml"
DESKTOP = "usr/share/applications/zumbrel.desktop"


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


def test(build_dir, scratch):
    subprocess.run(["cpack", "-G", "DEB", "-B", scratch, "--config",
                    os.path.join(build_dir, "CPackConfig.cmake")],
                   cwd=build_dir, check=True, stdout=subprocess.DEVNULL)
    debs = glob.glob(os.path.join(scratch, "zumbrel_*.deb"))
    assert len(debs) == 1, debs
    deb = debs[0]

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
    content = {f"usr/share/zumbrel/{path}" for path in built}
    icons = {f"usr/share/icons/hicolor/{s}x{s}/apps/zumbrel.png": s for s in (48, 128, 256)}
    expected = {"usr/bin/zumbrel", DESKTOP, METAINFO} | content | set(icons)
    assert files == expected, (f"missing: {sorted(expected - files)[:10]}, "
                               f"unexpected: {sorted(files - expected)[:10]}")

    desktop = subprocess.run(["desktop-file-validate", os.path.join(root, DESKTOP)],
                             capture_output=True, text=True)
    assert desktop.returncode == 0 and desktop.stdout.strip() == "", desktop.stdout
    metainfo = subprocess.run(["appstreamcli", "validate", "--no-net", os.path.join(root, METAINFO)],
                              capture_output=True, text=True)
    assert metainfo.returncode == 0, metainfo.stdout
    for path, size in icons.items():
        check_icon(os.path.join(root, path), size)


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
