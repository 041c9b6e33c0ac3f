#pragma once

#include "platform/Exception.h"

#include <string>

// The network's refusals of what it was asked. Each keeps the message the
// window shows, worded (and translated) where it is raised, and what it
// refers to as fields, so that a caller chooses its own words by the kind.

// Asked to recognise, teach, save or show a network that was never created.
class ENoNetwork : public Exception {
    using Exception::Exception;
};

// Asked to teach without a right answer.
class ENoRightAnswer : public Exception {
    using Exception::Exception;
};

// Asked to prepare a glyph without a black pixel.
class EBlankPicture : public Exception {
    using Exception::Exception;
};

// A picture of more pixels than the pixel network has neurons.
class EPictureLargerThanNet : public Exception {
public:
    EPictureLargerThanNet(int width, int height, int neurons, std::string message)
        : Exception(std::move(message)), width_(width), height_(height), neurons_(neurons)
    {
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Neurons() const { return neurons_; }

private:
    int width_;
    int height_;
    int neurons_;
};

// A picture of more pixels than the whole-glyph network has inputs (kept as
// the count of neurons).
class EPictureLargerThanInputs : public EPictureLargerThanNet {
    using EPictureLargerThanNet::EPictureLargerThanNet;
};

// A neuron's arithmetic faulted while it was taught ("Ошибка при наказании
// сети."). No EMathError: callers pass over those when outputs cannot be
// computed, while this one ends the teaching.
class ETeachingFault : public Exception {
    using Exception::Exception;
};
