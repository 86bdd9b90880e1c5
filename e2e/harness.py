"""What every end-to-end test shares: the library on the path, a working folder of its own,
and checks that report what they saw."""

import os
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))

import drawing  # noqa: E402,F401
from programs import MtPaint, Sorami  # noqa: E402,F401
from xsession import XSession, poll  # noqa: E402,F401

failures = []


def workdir(name):
    return tempfile.mkdtemp(prefix=f"sorami-e2e-{name}-")


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def finish():
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        sys.exit(1)
