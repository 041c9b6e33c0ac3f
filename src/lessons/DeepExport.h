#pragma once

#include <QString>

#include <vector>

// The deep network's parameters as CSV: a header "layer,index,weight", then
// one row for each parameter in the order TDeepNet lays them out, named by
// its layer (conv1_weights, conv1_biases, conv2_weights, conv2_biases,
// hidden_weights, hidden_biases, output_weights, output_biases), its index
// within that layer from 0, and its value written so that it reads back bit
// for bit; empty when parameters are not a whole deep network's.
QString DeepWeightsCsv(const std::vector<double> &parameters);
