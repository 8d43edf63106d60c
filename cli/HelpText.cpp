#include "cli/HelpText.h"

#include <string_view>
#include <vector>

#include "core/Ellipsoids.h"

namespace tarvik::cli {

namespace {

// The text with {others} replaced by the ellipsoids besides Bessel's, from the table of
// ellipsoids: "grs80 or wgs84".
std::string WithEllipsoids(std::string_view text, std::string_view lastJoint) {
    const std::vector<std::string_view> names = Ellipsoids::Names();
    std::string others;
    for (std::size_t i = 1; i < names.size(); ++i) {
        if (i > 1) others += i + 1 == names.size() ? lastJoint : std::string_view(", ");
        others += names[i];
    }
    std::string result(text);
    constexpr std::string_view kPlace = "{others}";
    result.replace(result.find(kPlace), kPlace.size(), others);
    return result;
}

}  // namespace

std::string HelpText::English() {
    return WithEllipsoids(R"(Usage: tarvik-zone [OPTION]... [LATITUDE]...
       tarvik-zone [OPTION]... --from A --to B --step S
       tarvik-zone [OPTION]... [-i FILE]...

Geocentric latitude and zone area on the Bessel 1841 ellipsoid, or another one.
For each geographic latitude one line: the latitude and the geocentric latitude
in degrees, and the area in square metres of the zone between the equator and
that parallel, tab-separated.

Input, one of:
  LATITUDE...               latitudes on the command line
  --from A --to B --step S  a table from A to B; B is included when it lies on
                            the grid, and each latitude is exact: 0.1, 0.2, 0.3;
                            S may be a fraction: 1/120
  -i, --input-file FILE     the lines of FILE, one latitude each; '-' is
                            standard input, which is read when nothing is given
Latitudes from -90 to 90: decimal degrees (52.5, -33.87, 5.25e1) or degrees,
minutes and seconds (52°30'15.5"N, 52d30'15.5", 52:30:15.5, 52 30 15.5 S), N or
S before or after. Files are UTF-8, or UTF-16 with a byte-order mark (a
spreadsheet's Unicode text). Blank lines and lines that begin with # are copied
unchanged.

Lines of a table file:
  --column N                the latitude is field N (from 1) of each line; the
                            line is copied whole and psi and z are added to it
  --delimiter C             field delimiter of input and output (default: tab)
  --csv                     comma-separated values (RFC 4180); with --delimiter,
                            separated by C: --csv --delimiter ';' --locale
                            reads and writes a German spreadsheet's CSV
  --comment C               lines that begin with C are copied unchanged; with
                            --column every line is a record unless C is given
  --header                  write a header line; with --column, the first line
                            of each input is its header

Other quantities, in place of psi and z:
  --band                    the area of the band between two parallels, in
                            square metres: two latitudes a line (two fields;
                            fields N and N+1 with --column N), arguments in
                            pairs, or the rows of a table, each band from one
                            row to the next; negative where the second
                            latitude lies south of the first
  --longitude-step W        with a band, the area of its cell of W degrees of
                            longitude (0 < W <= 360, or a fraction: 1/120): a
                            grid's row areas
  --authalic                psi and z and the authalic latitude xi in degrees,
                            the latitude of the sphere of the same surface at
                            which its zone has the same share
  --inverse-authalic        the latitude of each authalic latitude
  --from-area               the latitude of each zone area in square metres
                            (from -z(90) to z(90)): lines or arguments
Each result is the exact value rounded, as psi and z are: a band is never the
difference of two rounded zones.

Numbers:
  --digits N                N significant digits (1 to 17); without it, the
                            shortest text that reads back as the same number
  --locale                  read and write the decimal separator of your
                            regional settings (52,5 under German settings)

Ellipsoid:
  --ellipsoid NAME          bessel (default: a = 6377397.155 m,
                            f = 0.003342773182), {others}
  -a, --semi-major-axis A   with -f, any ellipsoid: A in metres
  -f, --flattening F        its flattening, as 0.0033528 or as 1/298.257222101

Errors:
  --strict                  stop at the first line that is not a latitude
  --max-rows N              the largest table (default: 100000000)
A line that is not a latitude, or one beyond the poles, keeps its place in the
output, as its own text with empty cells, and is named on standard error with
its file and number.
Exit status: 0 when every line was computed, 1 when a line failed or the output
could not be written, 2 for a usage error or a file that cannot be read.

  -h, --help                this help
  --version                 the version

Manual: man tarvik-zone
)", " or ");
}

std::string HelpText::German() {
    return WithEllipsoids(R"(Aufruf: tarvik-zone [OPTION]... [BREITE]...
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
                            0.1, 0.2, 0.3; S darf ein Bruch sein: 1/120
  -i, --input-file DATEI    die Zeilen von DATEI, je eine Breite; '-' ist die
                            Standardeingabe, die gelesen wird, wenn nichts
                            angegeben ist
Breiten von -90 bis 90: Dezimalgrad (52.5, -33.87, 5.25e1) oder Grad, Minuten
und Sekunden (52°30'15.5"N, 52d30'15.5", 52:30:15.5, 52 30 15.5 S), N oder S
davor oder dahinter. Dateien sind UTF-8 oder UTF-16 mit Byte-Order-Mark (der
Unicode-Text einer Tabellenkalkulation). Leerzeilen und Zeilen, die mit #
beginnen, werden unverändert übernommen.

Zeilen einer Tabellendatei:
  --column N                die Breite ist Feld N (ab 1) jeder Zeile; die Zeile
                            wird ganz übernommen und um psi und z ergänzt
  --delimiter Z             Feldtrenner für Ein- und Ausgabe (Vorgabe: Tabulator)
  --csv                     kommagetrennte Werte (RFC 4180); mit --delimiter
                            durch Z getrennt: --csv --delimiter ';' --locale
                            liest und schreibt das CSV einer deutschen
                            Tabellenkalkulation
  --comment Z               Zeilen, die mit Z beginnen, werden unverändert
                            übernommen; mit --column ist ohne Z jede Zeile ein
                            Datensatz
  --header                  eine Kopfzeile schreiben; mit --column ist die erste
                            Zeile jeder Eingabe ihre Kopfzeile

Andere Größen statt psi und z:
  --band                    die Fläche des Streifens zwischen zwei
                            Breitenkreisen in Quadratmetern: zwei Breiten je
                            Zeile (zwei Felder; mit --column N die Felder N
                            und N+1), Argumente paarweise oder die Zeilen einer
                            Tabelle, jeder Streifen von einer Zeile zur
                            nächsten; negativ, wenn die zweite Breite südlich
                            der ersten liegt
  --longitude-step W        mit einem Streifen die Fläche seiner Zelle von W
                            Grad Länge (0 < W <= 360 oder ein Bruch: 1/120):
                            die Zeilenflächen eines Rasters
  --authalic                psi und z und die authalische Breite xi in Grad,
                            die Breite der Kugel gleicher Oberfläche, bei der
                            ihre Zone denselben Anteil hat
  --inverse-authalic        die Breite zu jeder authalischen Breite
  --from-area               die Breite zu jeder Zonenfläche in Quadratmetern
                            (von -z(90) bis z(90)): Zeilen oder Argumente
Jedes Ergebnis ist der exakte Wert, gerundet wie psi und z: ein Streifen ist nie
die Differenz zweier gerundeter Zonen.

Zahlen:
  --digits N                N signifikante Stellen (1 bis 17); ohne die Option
                            der kürzeste Text, der dieselbe Zahl ergibt
  --locale                  das Dezimaltrennzeichen Ihrer Regionaleinstellungen
                            lesen und schreiben (52,5 bei deutschen Einstellungen)

Ellipsoid:
  --ellipsoid NAME          bessel (Vorgabe: a = 6377397.155 m,
                            f = 0.003342773182), {others}
  -a, --semi-major-axis A   mit -f ein beliebiges Ellipsoid: A in Metern
  -f, --flattening F        seine Abplattung, als 0.0033528 oder als
                            1/298.257222101

Fehler:
  --strict                  bei der ersten Zeile anhalten, die keine Breite ist
  --max-rows N              die größte Tabelle (Vorgabe: 100000000)
Eine Zeile, die keine Breite ist oder jenseits der Pole liegt, behält ihren
Platz in der Ausgabe, als ihr eigener Text mit leeren Feldern, und wird mit
Datei und Nummer auf der Standardfehlerausgabe genannt. Rückgabewert: 0, wenn jede Zeile berechnet
wurde, 1, wenn eine Zeile misslang oder die Ausgabe nicht geschrieben werden
konnte, 2 bei einem Aufruffehler oder einer Datei, die nicht lesbar ist.

  -h, --help                diese Hilfe
  --version                 die Version

Handbuch: man tarvik-zone
)", " oder ");
}

}  // namespace tarvik::cli
