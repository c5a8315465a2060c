// The statistics window (placeholder until the score table lands).
#include "Unit2.h"

TForm2* Form2 = nullptr;
