"""Where the builders' files go: written into the resource folder, or, in check mode, compared
with what is there so a stale build is caught."""

import os
import sys


class Writer:
    def __init__(self, resources, check=False):
        self.resources = resources
        self.check = check
        self.stale = []
        self.written = 0

    def _path(self, name):
        return os.path.join(self.resources, *name.split("/"))

    def text(self, name, text):
        self.data(name, text.encode("utf-8"))

    def data(self, name, data):
        path = self._path(name)
        if self.check:
            try:
                with open(path, "rb") as f:
                    if f.read() == data:
                        return
            except OSError:
                pass
            self.stale.append(name)
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        self.written += 1

    def finish(self):
        """Exit status: 1 in check mode when a file differs from its build."""
        if self.stale:
            for name in self.stale:
                print("stale: resources/" + name, file=sys.stderr)
            print("run tools/track_builder/track_builder.py --all, tools/track_builder/car_builder.py and tools/track_builder/menu_builder.py", file=sys.stderr)
            return 1
        return 0
