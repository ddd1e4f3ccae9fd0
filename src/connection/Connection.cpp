/*
 * Holds the two process-wide connections, each constructed on its first use.
 */
#include "connection/Connection.h"

namespace connection {

Connection& lobby() {
    static Connection c;
    return c;
}

Connection& game() {
    static Connection c;
    return c;
}

}  // namespace connection
