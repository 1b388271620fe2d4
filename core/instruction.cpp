/*
 * Names an instruction value by its decoded operation, looking at the operand only where the
 * operation alone does not settle the name.
 */
#include "instruction.h"

#include <array>

namespace instruction {

std::string_view mnemonicOf(std::int32_t value) {
    static constexpr std::array<std::string_view, 9> kWithOperand = {
        "", "ADD", "SUB", "STO", "STA", "LOAD", "B", "BZ", "BP"};
    const fields decoded = decode(value);
    switch (decoded.operation) {
        case kStop:
            return decoded.operand == 0 ? "STOP" : "";
        case kInOut:
            return decoded.operand == kRead ? "READ" : decoded.operand == kPrint ? "PRINT" : "";
        case kNoOperation:
            return "";
        default:
            // Only operations 1 to 8 get here, so the index stays inside the table: 512 gives 5,
            // LOAD.
            return kWithOperand[static_cast<std::size_t>(decoded.operation)];
    }
}

}  // namespace instruction
