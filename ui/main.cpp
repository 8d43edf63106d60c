#include "platform/Application.h"
#include "ui/modTarvik.h"

int main(int argc, char* argv[]) {
    tarvik::platform::Application application(argc, argv);
    return modTarvik::Main(application);
}
