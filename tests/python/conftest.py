"""What the Python tests share: tarvik-zone of the same build, the independent reference, asked
for the 17-digit texts of psi and z (which read back as the same doubles)."""

import os
import subprocess

import numpy as np
import pytest

ZONE = os.environ.get("TARVIK_ZONE_PROGRAM", "")


def zone_reference(latitudes, *options, digits=17, texts=False):
    """psi and z of each latitude as tarvik-zone writes them with the digits given: two float
    arrays, or with texts=True two lists of the texts. The latitudes go as their shortest texts, which tarvik-zone
    reads back as the same doubles."""
    latitudes = np.asarray(latitudes, dtype=np.float64).ravel()
    text = "".join(f"{phi!r}\n" for phi in latitudes.tolist())
    run = subprocess.run([ZONE, "--digits", str(digits), *options], input=text, capture_output=True,
                         text=True, check=True)
    rows = [line.split("\t") for line in run.stdout.splitlines()]
    assert len(rows) == latitudes.size
    if texts:
        return [row[1] for row in rows], [row[2] for row in rows]
    return np.array([float(row[1]) for row in rows]), np.array([float(row[2]) for row in rows])


def same_bits(actual, expected):
    """Whether two float64 arrays hold the same bits, element for element (-0 is not 0)."""
    actual = np.asarray(actual, dtype=np.float64)
    expected = np.asarray(expected, dtype=np.float64)
    return actual.shape == expected.shape and np.array_equal(actual.view(np.uint64), expected.view(np.uint64))


@pytest.fixture(scope="session")
def zone_program():
    if not ZONE:
        pytest.fail("TARVIK_ZONE_PROGRAM must name tarvik-zone of the same build")
    return ZONE


def derived_reference(rows, *options, digits=17, texts=False):
    """The last field of tarvik-zone's line for each row of arguments (a 1-d array of numbers, or a
    2-d one of rows, each row's arguments tab-separated), with options such as "--band" or
    "--from-area": a float array, or with texts=True the list of texts. Each argument goes as its
    shortest text, which tarvik-zone reads back as the same double."""
    rows = np.asarray(rows, dtype=np.float64)
    rows = rows.reshape(rows.shape[0], -1)
    text = "".join("\t".join(repr(x) for x in row) + "\n" for row in rows.tolist())
    run = subprocess.run([ZONE, "--digits", str(digits), *options], input=text, capture_output=True, text=True,
                         check=True)
    fields = [line.rsplit("\t", 1)[-1] for line in run.stdout.splitlines()]
    assert len(fields) == rows.shape[0]
    return fields if texts else np.array([float(field) for field in fields])
