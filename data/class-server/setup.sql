-- The class server's database and its two roles, run once by the server's superuser:
--   runuser -u postgres -- psql -v ON_ERROR_STOP=1 <setup.sql          (as root)
--   sudo -u postgres psql -v ON_ERROR_STOP=1 <setup.sql                (with sudo)
-- The roles get no password here, so that none lands in a file or the shell's history; give
-- each one afterwards with psql's \password, which sends only its SCRAM hash.
--
-- The teacher's role owns the database, so the tables Numbrook makes on the teacher's first
-- contact are the teacher's, and only the teacher's accounts may delete from them. The pupils'
-- role may add sessions, change them (a name given later) and read the class's record, but may
-- neither delete nor make tables of its own.

CREATE ROLE numbrook_teacher LOGIN;
CREATE ROLE numbrook_pupil LOGIN;
CREATE DATABASE numbrook OWNER numbrook_teacher ENCODING 'UTF8' TEMPLATE template0;

-- Other roles of the same server stay out of the class's record.
REVOKE ALL ON DATABASE numbrook FROM PUBLIC;
GRANT CONNECT ON DATABASE numbrook TO numbrook_pupil;

\connect numbrook
GRANT USAGE ON SCHEMA public TO numbrook_pupil;
-- The tables do not exist yet: these grants reach each table the teacher's role makes later,
-- including those a newer Numbrook adds.
ALTER DEFAULT PRIVILEGES FOR ROLE numbrook_teacher IN SCHEMA public
    GRANT SELECT, INSERT, UPDATE ON TABLES TO numbrook_pupil;
