#pragma once
// The reading of a payment's status lives beside the action key, which
// reads a prompt's status in a write's answer.
#include "support/payment_status.h"  // beside this file: the sample back end includes it by its path
