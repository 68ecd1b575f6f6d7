#!/usr/bin/env python3
"""install_tree.py BUILD WORK GENERATED: installs BUILD into WORK/root (prefix /usr) and checks it.

The .desktop file's Exec and Icon, the metainfo's launchable, binary, icon and categories, the
hicolor sizes, the manual page (every option of --help in it), the resources and every generated
resource; desktop-file-validate and appstreamcli when they are installed; then the installed
`vantor --version` and a short headless race run from the tree, with the resources found there.
"""

import configparser
import gzip
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def main(build, work, generated):
    root = os.path.join(work, "root")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    installed = run(["cmake", "--install", build, "--prefix", "/usr"], env={**os.environ, "DESTDIR": root})
    if installed.returncode != 0:
        print("cmake --install failed:\n" + installed.stdout + installed.stderr)
        return 1
    usr = os.path.join(root, "usr")
    share = os.path.join(usr, "share")
    vantor = os.path.join(usr, "bin", "vantor")
    check(os.access(vantor, os.X_OK), "no executable usr/bin/vantor")

    applications = os.path.join(share, "applications")
    desktop_files = sorted(os.listdir(applications)) if os.path.isdir(applications) else []
    if not check(len(desktop_files) == 1, f"expected one .desktop file, found {desktop_files}"):
        return report()
    desktop_path = os.path.join(applications, desktop_files[0])
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop_path, encoding="utf-8")
    desktop = entry["Desktop Entry"]
    check(os.path.basename(desktop["Exec"].split()[0]) == "vantor", f"Exec is {desktop['Exec']}")
    check(desktop["Categories"] == "Game;ArcadeGame;", f"Categories is {desktop['Categories']}")
    icon = desktop["Icon"]
    for size in ICON_SIZES:
        png = os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", icon + ".png")
        if check(os.path.isfile(png), f"no {size}x{size} icon {png}"):
            with open(png, "rb") as file:
                header = file.read(24)
            width, height = int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")
            check(header[:8] == b"\x89PNG\r\n\x1a\n" and (width, height) == (size, size),
                  f"{png} is not a {size}x{size} PNG")
    check(os.path.isfile(os.path.join(share, "icons", "hicolor", "scalable", "apps", icon + ".svg")),
          "no scalable icon")

    metainfo_folder = os.path.join(share, "metainfo")
    metainfo_files = sorted(os.listdir(metainfo_folder)) if os.path.isdir(metainfo_folder) else []
    if check(len(metainfo_files) == 1, f"expected one metainfo file, found {metainfo_files}"):
        metainfo_path = os.path.join(metainfo_folder, metainfo_files[0])
        component = ElementTree.parse(metainfo_path).getroot()
        app_id = component.findtext("id")
        check(metainfo_files[0] == app_id + ".metainfo.xml", f"metainfo file {metainfo_files[0]} for id {app_id}")
        launchable = component.findtext("launchable[@type='desktop-id']")
        check(launchable == desktop_files[0], f"the launchable {launchable} is not {desktop_files[0]}")
        for binary in component.iterfind("provides/binary"):
            check(os.access(os.path.join(usr, "bin", binary.text), os.X_OK), f"the binary {binary.text} is missing")
        check(component.findtext("icon[@type='stock']") == icon, "the metainfo's icon is not the .desktop file's")
        categories = [category.text for category in component.iterfind("categories/category")]
        check(categories == ["Game", "ArcadeGame"], f"the metainfo's categories are {categories}")
        images = [image.text or "" for image in component.iterfind("screenshots/screenshot/image")]
        check(images and all(image.startswith("https://") for image in images), f"screenshot images {images}")
        if shutil.which("appstreamcli"):
            validated = run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo_path])
            check(validated.returncode == 0, "appstreamcli: " + validated.stdout + validated.stderr)
        else:
            print("appstreamcli not installed: the metainfo is not validated")
    if shutil.which("desktop-file-validate"):
        validated = run(["desktop-file-validate", desktop_path])
        check(validated.returncode == 0 and not validated.stdout.strip(),
              "desktop-file-validate: " + validated.stdout + validated.stderr)
    else:
        print("desktop-file-validate not installed: the .desktop file is not validated")

    man_page = os.path.join(share, "man", "man6", "vantor.6.gz")
    if check(os.path.isfile(man_page), "no manual page man6/vantor.6.gz"):
        with gzip.open(man_page, "rt", encoding="utf-8") as file:
            roff = file.read().replace("\\-", "-")
        check(roff.startswith(".TH VANTOR 6 "), "the manual page has no .TH VANTOR 6 heading")
        help_text = run([vantor, "--help"]).stdout
        for option in sorted(set(re.findall(r"^  (-[-\w,]+)", help_text, re.MULTILINE))):
            check(option in roff, f"the manual page does not name {option}")
    check(os.path.isfile(os.path.join(share, "doc", "vantor", "copyright")), "no licence in doc/vantor/copyright")

    data = os.path.join(share, "vantor")
    check(os.path.isfile(os.path.join(data, "resources", "project.json")), "no resources/project.json")
    for folder, _, files in os.walk(generated):
        for name in files:
            relative = os.path.relpath(os.path.join(folder, name), generated)
            check(os.path.isfile(os.path.join(data, "generated-resources", relative)),
                  f"the generated resource {relative} is not installed")

    started = run([vantor, "--version"])
    check(started.returncode == 0 and re.match(r"vantor \d+\.\d+\.\d+$", started.stdout.strip()),
          f"vantor --version: {started.returncode} {started.stdout}{started.stderr}")
    home = os.path.join(work, "home")
    environment = {**os.environ, "XDG_CONFIG_HOME": home + "/config", "XDG_DATA_HOME": home + "/data",
                   "XDG_STATE_HOME": home + "/state"}
    raced = run([vantor, "--headless", "--scene", "Demo-Sprint", "--seed", "7", "--seconds", "20"],
                env=environment, cwd=work)
    log = raced.stdout + raced.stderr
    check(raced.returncode == 0 and "Results: Demo-Sprint" in log, "the installed race failed:\n" + log)
    check(f"resources: {data}/resources" in log, "the installed game did not use the installed resources")
    check(f"generated resources: {data}/generated-resources" in log,
          "the installed game did not use the installed generated resources")
    check("warning:" not in log and "error:" not in log, "the installed race logged problems:\n" + log)
    return report()


def report():
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
