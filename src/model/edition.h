#pragma once

namespace jx {

// The product lines one build can be; the product name chooses it at start-up.
enum class Edition { Ravelle, Ostrik, Brunmoor, Tellwin, Marrick, Corvale, Pendrake };

}  // namespace jx
