#pragma once

#include "platform/Exception.h"

#include <QtGlobal>

#include <string>

// What is wrong with a whole-glyph or deep network file, or with a network
// that such a file cannot hold.
enum class TNetFileFault {
    DamagedStart,    // its first bytes are altered
    NotWholeGlyph,   // not a whole-glyph network file at all
    CutShort,        // it ends before its end
    Version,         // Value(): the version it gives
    Kind,            // Value(): the kind of network it gives
    Shape,           // not 33 neurons of 1024 inputs
    TrailingBytes,   // bytes follow its checksum
    Checksum,        // its checksum does not match
    WeightInFile,    // Neuron(), Weight(): a weight in the file is not finite
    WeightToSave,    // Neuron(), Weight(): a network to save has a weight that is not finite
    NotDeep,         // not a deep network file at all
    LayersShape,     // not the layers of this program's deep network
    ParameterInFile, // Value(): the deep network's parameter (1..) in the file that is not finite
    ParameterToSave, // Value(): the deep network's parameter (1..) to save that is not finite
};

// A whole-glyph or deep network file refused when read, or a network refused when
// written to one; the message is the one the window shows.
class ENetFileError : public Exception {
public:
    ENetFileError(TNetFileFault fault, std::string message, quint32 value = 0)
        : Exception(std::move(message)), fault_(fault), value_(value)
    {
    }
    ENetFileError(TNetFileFault fault, std::string message, int neuron, int weight)
        : Exception(std::move(message)), fault_(fault), neuron_(neuron), weight_(weight)
    {
    }
    TNetFileFault Fault() const { return fault_; }
    // The version or kind the file gives, for those faults.
    quint32 Value() const { return value_; }
    // The neuron (1..33) and its weight (1..1024) that are not finite.
    int Neuron() const { return neuron_; }
    int Weight() const { return weight_; }

private:
    TNetFileFault fault_;
    quint32 value_ = 0;
    int neuron_ = 0;
    int weight_ = 0;
};
