// brindlewick --serve-services: the embedded services backend alone, until interrupted.
#pragma once

#include "Options.h"

int serveServices(const Options& opts, const char* argv0);
