"""The computation and the module are compiled without the flags that change results, as the
build's compile_commands.json records them, and the check that says so catches them."""

import json
import os
import subprocess
import sys

import pytest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(SOURCE, "python", "check_compile_flags.py")


def check(build):
    return subprocess.run([sys.executable, CHECK, build, SOURCE], capture_output=True, text=True)


def test_this_build_has_the_flags():
    run = check(os.environ["TARVIK_BUILD"])
    assert run.returncode == 0, run.stderr


@pytest.mark.parametrize(
    "change, named",
    [
        (lambda words: words + ["-ffast-math"], "-ffast-math"),
        (lambda words: words + ["-Ofast"], "-Ofast"),
        (lambda words: words + ["-fno-trapping-math"], "-fno-trapping-math"),
    ],
)
def test_a_build_without_them_fails(tmp_path, change, named):
    with open(os.path.join(os.environ["TARVIK_BUILD"], "compile_commands.json"), encoding="utf-8") as file:
        entries = json.load(file)
    for entry in entries:
        if entry["file"].endswith("Logarithm.cpp"):
            entry["command"] = " ".join(change(entry["command"].split()))
    (tmp_path / "compile_commands.json").write_text(json.dumps(entries), encoding="utf-8")
    run = check(str(tmp_path))
    assert run.returncode == 1 and "core/crmath/Logarithm.cpp: " + named in run.stderr


def test_a_build_without_the_module_fails(tmp_path):
    (tmp_path / "compile_commands.json").write_text("[]", encoding="utf-8")
    run = check(str(tmp_path))
    assert run.returncode == 1 and "python/_tarvik.cpp: not in compile_commands.json" in run.stderr
