#pragma once

namespace velmora {

class Connection;

// The database schema as an ordered list of migrations; user_version records how many ran.
class Schema {
public:
    static void migrate(Connection& c);
    static int latestVersion();
    // Counts the running progress totals afresh, as the migration that introduced them did.
    static void recountProgressTotals(Connection& c);
};

} // namespace velmora
