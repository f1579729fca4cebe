// The author's name, shared by the program's texts and the Windows resource
// script (windres reads this through the C preprocessor, so plain macros only).
#pragma once
#define DRELM_AUTHOR_NAME "The Drelm Project"
#define DRELM_AUTHOR_EMAIL "drelm@example.org"
