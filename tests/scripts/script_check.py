"""What the tests of scripts/*.py share: the script under test loaded as a module, and the checks that failed."""
import importlib.util
import sys


def load_script(path, name):
    """The Python script at `path` (its file name has dashes: not importable by name) as module `name`."""
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class Checks:
    """Notes each check that did not hold; `finish` prints them (once each, at most `shown`) and exits 1 if any."""

    def __init__(self):
        self.failures = []

    def __call__(self, what, held):
        if not held:
            self.failures.append(what)

    def finish(self, shown=20):
        for what in sorted(set(self.failures))[:shown]:
            print("FAILED: " + what)
        sys.exit(1 if self.failures else 0)
