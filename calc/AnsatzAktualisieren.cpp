/*
 * Holds one unowned poster pointer and forwards each post to it, so with none installed a post
 * does nothing.
 */
#include "calc/AnsatzAktualisieren.h"

namespace {
AnsatzAktualisieren* installed = nullptr;
}

void InstallAnsatzAktualisieren(AnsatzAktualisieren* poster) { installed = poster; }
AnsatzAktualisieren* GetAnsatzAktualisieren() { return installed; }

void PostAnsatzAktualisieren() {
  if (installed) installed->PostAnsatzAktualisieren();
}
