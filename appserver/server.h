#pragma once
#include <memory>
#include <string>

namespace appserver {

class MethodTable;

struct Options {
    // "sqlite:PATH" or "postgresql://user:pass@host/db" (any libpq connect string
    // after "postgresql:" works too).
    std::string db = "sqlite:mxa07300.db";
    std::string address = "127.0.0.1";  // loopback unless asked otherwise
    int port = 0;                       // 0: an ephemeral port, see Server::port()
    bool demo = false;                  // seed the demo factory when the database is empty
    int threads = 8;                    // HTTP workers; the session pool has as many
    // HTTPS when both are given: PEM certificate (chain) and its private key.
    std::string tlsCert;
    std::string tlsKey;
    int sessionIdleMinutes = 480;  // a session unused this long is closed
};

// The application server: HTTP endpoint, method table, session pool, schema.
class Server {
public:
    explicit Server(Options options);
    ~Server();  // stops
    // Opens the database (migrations, demo seed), binds and serves on a thread of
    // its own; returns once it accepts calls. Throws std::runtime_error when the
    // database cannot be opened or the address bound.
    void start();
    void stop();
    int port() const;
    const Options& options() const;
    // SOCI backend name and connect string of the database, for the client's
    // direct queries: ("sqlite3", "/path/db") or ("postgresql", "dbname=...").
    std::string backendName() const;
    std::string connectString() const;
    // The method table, filled with every method at construction; more may be
    // added before start() (the tests add methods of their own).
    MethodTable& methods();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace appserver
