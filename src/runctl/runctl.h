// Everything of run control and messages in one include.
#pragma once

#include "runctl/arrays.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/messages.h"
#include "runctl/names.h"
#include "runctl/runcontrol.h"
#include "runctl/subsets.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
