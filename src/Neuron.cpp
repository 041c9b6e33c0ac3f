#include "Neuron.h"
// Implemented with the foundation work.
