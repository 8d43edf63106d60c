"""The build of the Python package tarvik, for pip (pip install --no-build-isolation .).

The extension tarvik._tarvik is the project's CMake target _tarvik, built by the project's CMake
with its flags; python/check_compile_flags.py confirms from the build's compile_commands.json that
no flag that changes results (-ffast-math and its parts) came in with CXXFLAGS before the module is
taken. Only the module and the computation are built: neither tarvik-zone nor the window, and no
Qt.
"""

import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = os.path.dirname(os.path.abspath(__file__))


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as file:
        return re.search(r"project\(tarvik VERSION ([0-9.]+)", file.read()).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = os.path.join(os.path.abspath(self.build_temp), "cmake")
        configure = [
            "cmake", "-S", ROOT, "-B", build,
            "-DCMAKE_BUILD_TYPE=Release",
            "-DTARVIK_PYTHON=ON", "-DTARVIK_WINDOW=OFF", "-DTARVIK_ZONE=OFF",
            "-DBUILD_TESTING=OFF", "-DTARVIK_BENCH=OFF",
            f"-DPython3_EXECUTABLE={sys.executable}",
            # The environment's flags each time, not those that the build folder's first run kept.
            f"-DCMAKE_CXX_FLAGS={os.environ.get('CXXFLAGS', '')}",
        ]
        if shutil.which("ninja") and not os.path.exists(os.path.join(build, "CMakeCache.txt")):
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.run(["cmake", "--build", build, "--target", "_tarvik", "--parallel", jobs], check=True)
        subprocess.run([sys.executable, os.path.join(ROOT, "python", "check_compile_flags.py"), build, ROOT], check=True)
        built = os.path.join(build, "python", "tarvik", os.path.basename(self.get_ext_filename(ext.name)))
        target = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=project_version(),
    ext_modules=[Extension("tarvik._tarvik", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
