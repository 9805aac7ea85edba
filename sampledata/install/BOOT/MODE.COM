Stand-in for the DOS program MODE.COM. The host has no use for it; the installer only finds this file and copies it next to the product.
