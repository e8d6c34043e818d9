// An AI car's recorded drive as the file store keeps it: an XML document whose root "allparent" holds
// "AllPOS" and "AllROT", one child per rendered frame each, every child's text three comma-separated
// numbers with "." decimals (a world position in m, a world rotation as Euler angles in degrees).
// The names of the sample elements are not read; only their order counts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace AiCarRecording {

// Reads a recording into poses and rots (cleared first; the same length on success). False, with a
// one-line reason in error, when the text is not XML, an element is missing, the two lists differ
// in length ("AiCars Pos and Rots mismatch..!"), or a sample has fewer than three numbers or one
// that does not parse. Samples beyond the third number of a line are ignored.
bool parse(std::string_view text, std::vector<bw::Vec3>& poses, std::vector<bw::Vec3>& rots,
           std::string& error);

// Reads the first three comma-separated numbers of one sample's text; false when there are fewer or
// one of them is not a number.
bool parseSample(std::string_view text, bw::Vec3& out);

// Writes a recording in the same form (positions to the centimetre, angles to a tenth of a degree).
std::string write(const std::vector<bw::Vec3>& poses, const std::vector<bw::Vec3>& rots);

}  // namespace AiCarRecording
