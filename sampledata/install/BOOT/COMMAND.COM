Stand-in for the DOS command interpreter COMMAND.COM. The host layer has its command interpreter built in; the installer only finds this file, copies it and names it in CONFIG.SYS.
