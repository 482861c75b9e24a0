// Kartolino: design and print folded greeting cards.
#include "app/ui/application.h"

int main(int argc, char** argv) {
  return kartolino::RunApplication(argc, argv);
}
