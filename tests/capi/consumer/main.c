/* A program of another project that uses the installed libtarvik: README's example. */
#include <stdio.h>
#include <string.h>

#include <tarvik.h>

int main(void) {
    tarvik_ellipsoid *bessel;
    double psi, z;
    char psi_text[TARVIK_TEXT_SIZE], z_text[TARVIK_TEXT_SIZE];
    tarvik_status status = tarvik_ellipsoid_named("bessel", &bessel);
    if (status != TARVIK_OK) {
        fprintf(stderr, "%s\n", tarvik_status_text(status));
        return 1;
    }
    status = tarvik_zone(bessel, 45, &psi, &z);
    /* The texts are skipped after a failure, so status still holds the first error when it is
       tested below. */
    if (status == TARVIK_OK) {
        status = tarvik_zone_texts(bessel, 52.5, 15, psi_text, sizeof psi_text, z_text, sizeof z_text);
    }
    /* Freed before status is tested, so the error return and the normal end share this one call. */
    tarvik_ellipsoid_free(bessel);
    if (status != TARVIK_OK) {
        fprintf(stderr, "%s\n", tarvik_status_text(status));
        return 1;
    }
    printf("%s %.17g %s %s\n", tarvik_version(), psi, psi_text, z_text);
    /* Exit code 0 also needs the library in use to report the version of the header compiled
       against. */
    return strcmp(tarvik_version(), TARVIK_VERSION_STRING) == 0 ? 0 : 1;
}
