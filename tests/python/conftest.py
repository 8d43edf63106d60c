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
