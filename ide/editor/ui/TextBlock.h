// The colour blocks of a line now live beside the line parsers (Qt-free); the view's
// headers keep including them from here.
#pragma once

#include "ide/editor/TextBlock.h"
