#include "cli/HelpText.h"

namespace tarvik::cli {

const char* HelpText::English() {
    return R"(Usage: tarvik-zone [OPTION]... [LATITUDE]...
       tarvik-zone [OPTION]... --from A --to B --step S
       tarvik-zone [OPTION]... [-i FILE]...

Geocentric latitude and zone area on the Bessel 1841 ellipsoid, or another one.
For each geographic latitude one line: the latitude and the geocentric latitude
in degrees, and the area in square metres of the zone between the equator and
that parallel, tab-separated.

Input, one of:
  LATITUDE...               latitudes on the command line
  --from A --to B --step S  a table from A to B; B is included when it lies on
                            the grid, and each latitude is exact: 0.1, 0.2, 0.3
  -i, --input-file FILE     the lines of FILE, one latitude each; '-' is
                            standard input, which is read when nothing is given
Latitudes: decimal degrees (52.5, -33.87, 5.25e1) or degrees, minutes and
seconds (52°30'15.5"N, 52d30'15.5", 52:30:15.5, 52 30 15.5 S), N or S before or
after. Lines that begin with # and blank lines are copied unchanged.

Lines of a table file:
  --column N                the latitude is field N (from 1) of each line; the
                            line is copied whole and psi and z are added to it
  --delimiter C             field delimiter of input and output (default: tab)
  --csv                     comma-separated values (RFC 4180)
  --header                  write a header line; with --column, the first line
                            of each input is its header

Numbers:
  --digits N                N significant digits (1 to 17); without it, the
                            shortest text that reads back as the same number
  --locale                  read and write the decimal separator of your
                            regional settings (52,5 under German settings)

Ellipsoid:
  --ellipsoid NAME          bessel (default: a = 6377397.155 m,
                            f = 0.003342773182), grs80 or wgs84
  -a, --semi-major-axis A   with -f, any ellipsoid: A in metres
  -f, --flattening F        its flattening, as 0.0033528 or as 1/298.257222101

Errors:
  --strict                  stop at the first line that is not a latitude
  --max-rows N              the largest table (default: 100000000)
A line that is not a latitude keeps its place in the output, as its own text
with empty cells, and is named on standard error with its file and number.
Exit status: 0 when every line was computed, 1 when a line failed or the output
could not be written, 2 for a usage error or a file that cannot be read.

  -h, --help                this help
  --version                 the version

Manual: man tarvik-zone
)";
}

const char* HelpText::German() {
    return R"(Aufruf: tarvik-zone [OPTION]... [BREITE]...
        tarvik-zone [OPTION]... --from A --to B --step S
        tarvik-zone [OPTION]... [-i DATEI]...

Geozentrische Breite und Zonenfläche auf dem Bessel-Ellipsoid 1841 oder einem
anderen. Für jede geographische Breite eine Zeile: die Breite und die
geozentrische Breite in Grad und die Fläche der Zone zwischen dem Äquator und
diesem Breitenkreis in Quadratmetern, durch Tabulatoren getrennt.

Eingabe, eine von:
  BREITE...                 Breiten auf der Befehlszeile
  --from A --to B --step S  eine Tabelle von A bis B; B gehört dazu, wenn es auf
                            dem Raster liegt, und jede Breite ist exakt:
                            0.1, 0.2, 0.3
  -i, --input-file DATEI    die Zeilen von DATEI, je eine Breite; '-' ist die
                            Standardeingabe, die gelesen wird, wenn nichts
                            angegeben ist
Breiten: Dezimalgrad (52.5, -33.87, 5.25e1) oder Grad, Minuten und Sekunden
(52°30'15.5"N, 52d30'15.5", 52:30:15.5, 52 30 15.5 S), N oder S davor oder
dahinter. Zeilen, die mit # beginnen, und Leerzeilen werden unverändert
übernommen.

Zeilen einer Tabellendatei:
  --column N                die Breite ist Feld N (ab 1) jeder Zeile; die Zeile
                            wird ganz übernommen und um psi und z ergänzt
  --delimiter Z             Feldtrenner für Ein- und Ausgabe (Vorgabe: Tabulator)
  --csv                     kommagetrennte Werte (RFC 4180)
  --header                  eine Kopfzeile schreiben; mit --column ist die erste
                            Zeile jeder Eingabe ihre Kopfzeile

Zahlen:
  --digits N                N signifikante Stellen (1 bis 17); ohne die Option
                            der kürzeste Text, der dieselbe Zahl ergibt
  --locale                  das Dezimaltrennzeichen Ihrer Regionaleinstellungen
                            lesen und schreiben (52,5 bei deutschen Einstellungen)

Ellipsoid:
  --ellipsoid NAME          bessel (Vorgabe: a = 6377397.155 m,
                            f = 0.003342773182), grs80 oder wgs84
  -a, --semi-major-axis A   mit -f ein beliebiges Ellipsoid: A in Metern
  -f, --flattening F        seine Abplattung, als 0.0033528 oder als
                            1/298.257222101

Fehler:
  --strict                  bei der ersten Zeile anhalten, die keine Breite ist
  --max-rows N              die größte Tabelle (Vorgabe: 100000000)
Eine Zeile, die keine Breite ist, behält ihren Platz in der Ausgabe, als ihr
eigener Text mit leeren Feldern, und wird mit Datei und Nummer auf der
Standardfehlerausgabe genannt. Rückgabewert: 0, wenn jede Zeile berechnet
wurde, 1, wenn eine Zeile misslang oder die Ausgabe nicht geschrieben werden
konnte, 2 bei einem Aufruffehler oder einer Datei, die nicht lesbar ist.

  -h, --help                diese Hilfe
  --version                 die Version

Handbuch: man tarvik-zone
)";
}

}  // namespace tarvik::cli
