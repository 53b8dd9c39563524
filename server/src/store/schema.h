#pragma once

namespace velmora {

class Connection;

// The database schema as an ordered list of migrations; user_version records how many ran.
class Schema {
public:
    static void migrate(Connection& c);
    // Up to the schema `target` only: how a test makes a database of an earlier version.
    static void migrate(Connection& c, int target);
    static int latestVersion();
    // Counts the running progress totals afresh, as the migration that introduced them did.
    static void recountProgressTotals(Connection& c);

private:
    // Runs the migration with that number (from 1) in its own transaction.
    static void run(Connection& c, int number);
};

} // namespace velmora
